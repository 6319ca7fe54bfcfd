/* libvd1: the feedback library of Vindolo. Praise, error and timeout messages, the grade at
   the end of a session and the pupil's name dialog. C interface; texts are Windows-1252,
   zero-terminated, at most 255 characters, a CR starting a new line. Every call returns when
   its feedback is over. The host program must have created its QApplication;
   without one a call returns at once. */
#ifndef VINDOLO_VD1_H
#define VINDOLO_VD1_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VD1_API __attribute__((visibility("default")))

/* The grade 1..5 of a session, large, with a picture and a word that fit it and the right
   answers over the questions ("Risposte esatte: 17 su 20"). displayMode 0 shows just that;
   any other value (the programs pass 1) adds the wrong answers ("Errori: 3"). A grade outside
   1..5 is shown as the nearer of 1 and 5. */
VD1_API void voto3(int32_t displayMode, int32_t grade, int32_t rightCount, int32_t questionCount);
/* Three short praises ("Esatto!", "Benissimo!", "Fantastico!"), each with its own picture;
   they close by themselves after 1.5 seconds, or earlier at a key or a click. */
VD1_API void esatto1(void);
VD1_API void esatto2(void);
VD1_API void esatto3(void);
/* A wrong answer: two texts (either may be empty, and an empty one takes no room), an OK
   button. Two texts that fit side by side are shown so, as the halves of a comparison; a
   text with a line that starts with "---" is a fraction over three lines, centred on that
   line, which is drawn as a solid bar. Enter or Escape closes every dialog with an OK button. */
VD1_API void errore1(const char* text1, const char* text2);
/* An explanation after a wrong step. */
VD1_API void errore2(const char* text);
/* The time ran out; the texts give the right answer. feedbackMode 0 says only that the time
   ran out; any other value (the programs pass 1) shows the texts as well. */
VD1_API void scaduto1(int32_t feedbackMode, const char* text1, const char* text2);
/* A hint. */
VD1_API void messaggio1(const char* text);
/* The pupil's three lines ("Nome e cognome", "Classe", "Scuola"): buffers of 256 bytes, shown
   in three fields and given back zero-terminated, at most 255 characters, without control
   characters or line breaks; a character Windows-1252 cannot hold becomes "?". OK or Enter
   returns the edited lines and sets *flag to 1; Escape or "Annulla" leaves the buffers as
   they were and sets *flag to 0. The flag's value on entry is not used. */
VD1_API void getname(char* line1, char* line2, char* line3, uint8_t* flag);
/* The voice: from now on say(user, text) is called with the words of each dialog as it opens
   (its heading, its texts, the grade and the count, the name dialog's title; UTF-8, one part a
   line), and says them. The host decides whether they are said aloud; null: nothing is said. */
VD1_API void voce1(void (*say)(void* user, const char* text), void* user);
/* Where the next dialogs must not go: the part of the screen (left, top, width, height in the
   screen's pixels) that they leave in view, such as the numbers an explanation talks about.
   They open below, beside or above it within the screen, smaller when they must; a width or
   height of 0 ends it, and the dialogs open in the middle of the program's window again. */
VD1_API void visibile1(int32_t left, int32_t top, int32_t width, int32_t height);
/* A second part of the screen for the next dialogs to leave in view as well where the screen
   has room for it, such as a score line: they open beside the first part and off this one,
   smaller when they must; where no such place is, they open as visibile1 alone says. It is
   given after visibile1 and lasts until its next call, which ends it (a host that knows only
   visibile1 is never left with a second part of before); a width or height of 0 ends it at
   once. Without a first part it changes nothing. */
VD1_API void visibile2(int32_t left, int32_t top, int32_t width, int32_t height);

#ifdef __cplusplus
}
#endif

#endif
