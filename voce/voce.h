/* libvoce: the voice of Vindolo. Qt TextToSpeech with an Italian voice, a little slower than
   normal, working in a thread of its own, so that no call waits for the engine. The programs
   load the library by name once their first window is on the screen: starting a program
   never pays for the speech libraries. One voice in a process; what is said next interrupts
   what is still being said. Texts are UTF-8. The host must have created its QCoreApplication. */
#ifndef VINDOLO_VOCE_H
#define VINDOLO_VOCE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VOCE_API __attribute__((visibility("default")))

enum {
    VOCE_NOT_STARTED = 0, /* voce_start not called yet */
    VOCE_STARTING = 1,    /* the engine is being made */
    VOCE_READY = 2,       /* an Italian voice, silent */
    VOCE_SPEAKING = 3,
    VOCE_NO_ENGINE = 4,   /* no speech engine answers */
    VOCE_NO_ITALIAN = 5   /* engines, but none with an Italian voice */
};

/* Makes the engine in the voice's thread, the first time; returns at once. */
VOCE_API void voce_start(void);
/* One of the states above. */
VOCE_API int32_t voce_state(void);
/* Says the words, stopping what is still being said; starts the engine if need be and
   returns at once. Said once the engine is made; nothing is said without an Italian voice. */
VOCE_API void voce_say(const char* words);
/* How many sayings have ended so far, finished or interrupted. */
VOCE_API uint32_t voce_finished(void);

#ifdef __cplusplus
}
#endif

#endif
