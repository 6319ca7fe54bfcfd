// The nine operations and nothing more, as an older feedback library has them: each call
// counted in calls, which the test reads.
#include <cstdint>
extern "C" {
__attribute__((visibility("default"))) int calls = 0;
__attribute__((visibility("default"))) void voto3(int32_t, int32_t, int32_t, int32_t) { ++calls; }
__attribute__((visibility("default"))) void esatto1() { ++calls; }
__attribute__((visibility("default"))) void esatto2() { ++calls; }
__attribute__((visibility("default"))) void esatto3() { ++calls; }
__attribute__((visibility("default"))) void errore1(const char*, const char*) { ++calls; }
__attribute__((visibility("default"))) void errore2(const char*) { ++calls; }
__attribute__((visibility("default"))) void scaduto1(int32_t, const char*, const char*) { ++calls; }
__attribute__((visibility("default"))) void messaggio1(const char*) { ++calls; }
__attribute__((visibility("default"))) void getname(char*, char*, char*, uint8_t*) { ++calls; }
}
