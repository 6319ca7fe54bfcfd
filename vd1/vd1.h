/* libvd1: the feedback library of Vindolo. Praise, error and timeout messages, the grade at
   the end of a session and the pupil's name dialog. C interface; texts are Windows-1252,
   zero-terminated, at most 255 characters, a CR starting a new line. Every call returns when
   its feedback is over. The host program must have created its QApplication. */
#ifndef VINDOLO_VD1_H
#define VINDOLO_VD1_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VD1_API __attribute__((visibility("default")))

/* The grade 1..5 of a session, with right answers over questions. displayMode 0 shows the
   grade alone, 1 adds the count of right answers. */
VD1_API void voto3(int32_t displayMode, int32_t grade, int32_t rightCount, int32_t questionCount);
/* Three short praises, each with its own picture; they close by themselves. */
VD1_API void esatto1(void);
VD1_API void esatto2(void);
VD1_API void esatto3(void);
/* A wrong answer: two texts (either may be empty), an OK button. */
VD1_API void errore1(const char* text1, const char* text2);
/* An explanation after a wrong step. */
VD1_API void errore2(const char* text);
/* The time ran out; the texts give the right answer. */
VD1_API void scaduto1(int32_t feedbackMode, const char* text1, const char* text2);
/* A hint. */
VD1_API void messaggio1(const char* text);
/* The pupil's three lines: buffers of 256 bytes filled in and given back; flag in and out. */
VD1_API void getname(char* line1, char* line2, char* line3, uint8_t* flag);

#ifdef __cplusplus
}
#endif

#endif
