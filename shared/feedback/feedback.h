// The nine operations of the feedback library, with their arguments in order. Texts are
// Windows-1252, at most 255 characters, a CR starting a new line. Each call returns when its
// feedback is over. The programs bind libvd1 at start; tests record the calls.
#pragma once

#include <QByteArray>
#include <QRect>
#include <cstdint>

class Feedback {
public:
    virtual ~Feedback() = default;

    virtual void voto3(int32_t gradeDisplayMode, int32_t grade, int32_t rightCount, int32_t questionCount) = 0;
    virtual void esatto1() = 0;
    virtual void esatto2() = 0;
    virtual void esatto3() = 0;
    virtual void errore1(const QByteArray& text1, const QByteArray& text2) = 0;
    virtual void errore2(const QByteArray& text) = 0;
    virtual void scaduto1(int32_t feedbackMode, const QByteArray& text1, const QByteArray& text2) = 0;
    virtual void messaggio1(const QByteArray& text) = 0;
    // The three lines in and out, 255 characters each at most; the flag in and out.
    virtual void getname(QByteArray& line1, QByteArray& line2, QByteArray& line3, uint8_t& flag) = 0;

    // Beyond the nine: the part of the screen (global pixels) that the dialogs opened from now
    // on leave in view, such as the numbers an explanation talks about; an empty rectangle
    // lets them open where they always do. alsoWhereRoom, when given, is a second part they
    // leave in view as well where the screen has room for both, such as the score line. A
    // library without either ignores what it lacks.
    virtual void KeepInView(const QRect& /*area*/, const QRect& /*alsoWhereRoom*/ = QRect()) {}
};
