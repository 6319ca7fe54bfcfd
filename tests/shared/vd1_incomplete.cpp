// Every operation but getname.
#include <cstdint>
extern "C" {
// extern "C" keeps the plain name and default visibility exports it even in a build that hides
// symbols, so a loader can find these eight by name and miss the ninth.
__attribute__((visibility("default"))) void voto3(int32_t, int32_t, int32_t, int32_t) {}
__attribute__((visibility("default"))) void esatto1() {}
__attribute__((visibility("default"))) void esatto2() {}
__attribute__((visibility("default"))) void esatto3() {}
__attribute__((visibility("default"))) void errore1(const char*, const char*) {}
__attribute__((visibility("default"))) void errore2(const char*) {}
__attribute__((visibility("default"))) void scaduto1(int32_t, const char*, const char*) {}
__attribute__((visibility("default"))) void messaggio1(const char*) {}
}
