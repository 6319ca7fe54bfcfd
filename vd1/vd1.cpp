// Placeholder bodies until the dialogs land.
#include "vd1.h"
extern "C" {
void voto3(int32_t, int32_t, int32_t, int32_t) {}
void esatto1(void) {}
void esatto2(void) {}
void esatto3(void) {}
void errore1(const char*, const char*) {}
void errore2(const char*) {}
void scaduto1(int32_t, const char*, const char*) {}
void messaggio1(const char*) {}
void getname(char*, char*, char*, uint8_t*) {}
}
