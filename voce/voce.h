/* libvoce: the voice of Vindolo. A connection to the speech server (speech-dispatcher, through
   its own client library) with the Italian language and a rate a little slower than normal,
   made in a thread of its own, so that no call waits for the server. The programs load the
   library by name once their first window is on the screen: starting a program never pays for
   the speech libraries. One voice in a process; what is said next interrupts what is still
   being said. Texts are UTF-8. No call ever waits for the server, and a program's end waits
   for the voice at most a tenth of a second, whatever the server does. */
#ifndef VINDOLO_VOCE_H
#define VINDOLO_VOCE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VOCE_API __attribute__((visibility("default")))

enum {
    VOCE_NOT_STARTED = 0, /* voce_start (or voce_ask) not called yet */
    VOCE_STARTING = 1,    /* the connection is being made (or the server asked) */
    VOCE_READY = 2,       /* connected with the Italian language, silent (asked: an Italian voice) */
    VOCE_SPEAKING = 3,
    VOCE_NO_ENGINE = 4,   /* no speech server answers */
    VOCE_NO_ITALIAN = 5   /* asked: a server, but no Italian voice */
};

/* Makes the connection in the voice's thread, the first time; returns at once. */
VOCE_API void voce_start(void);
/* One of the states above. */
VOCE_API int32_t voce_state(void);
/* Says the words, stopping what is still being said; starts the connection if need be and
   returns at once. Words said before the connection is made are said once it is, the last
   ones only. */
VOCE_API void voce_say(const char* words);
/* How many sayings have ended so far, finished or interrupted. */
VOCE_API uint32_t voce_finished(void);

/* Asks the speech server whether it has an Italian voice, in a thread of its own and once;
   returns at once. It never makes the voice's connection. */
VOCE_API void voce_ask(void);
/* What the asking found: VOCE_NOT_STARTED before voce_ask, VOCE_STARTING while it asks, then
   VOCE_READY (an Italian voice), VOCE_NO_ENGINE or VOCE_NO_ITALIAN. */
VOCE_API int32_t voce_italian(void);

/* The program ends: what is being said stops and the connection closes. Waits for that at
   most 100 ms, and not at all while the connection is still being made; a thread that the
   server keeps waiting is left to end with the process. Nothing is said afterwards. */
VOCE_API void voce_end(void);

#ifdef __cplusplus
}
#endif

#endif
