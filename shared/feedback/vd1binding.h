// Binds libvd1.so by name from the programs' own folder and resolves each operation by
// name. A program cannot start without it: Load reports what is missing in Italian.
#pragma once

#include "feedback.h"

#include <QLibrary>
#include <QString>
#include <memory>

class Vd1Feedback : public Feedback {
public:
    // Loads <dir>/libvd1.so; on failure returns null and sets *error.
    static std::unique_ptr<Vd1Feedback> Load(const QString& dir, QString* error);

    void voto3(int32_t gradeDisplayMode, int32_t grade, int32_t rightCount, int32_t questionCount) override;
    void esatto1() override;
    void esatto2() override;
    void esatto3() override;
    void errore1(const QByteArray& text1, const QByteArray& text2) override;
    void errore2(const QByteArray& text) override;
    void scaduto1(int32_t feedbackMode, const QByteArray& text1, const QByteArray& text2) override;
    void messaggio1(const QByteArray& text) override;
    void getname(QByteArray& line1, QByteArray& line2, QByteArray& line3, uint8_t& flag) override;
    // visibile1 and then visibile2, each when the library has it.
    void KeepInView(const QRect& area, const QRect& alsoWhereRoom = QRect()) override;

    // Hands libvd1 the program's voice: say(user, text) with the words of each dialog as it
    // opens (UTF-8); null stops it. The library's one operation beyond the nine; one without
    // it keeps its dialogs silent.
    using SayFn = void (*)(void* user, const char* text);
    void SetVoice(SayFn say, void* user);

private:
    Vd1Feedback() = default;

    using Voto3Fn = void (*)(int32_t, int32_t, int32_t, int32_t);
    using VoidFn = void (*)();
    using Text2Fn = void (*)(const char*, const char*);
    using Text1Fn = void (*)(const char*);
    using Scaduto1Fn = void (*)(int32_t, const char*, const char*);
    using GetnameFn = void (*)(char*, char*, char*, uint8_t*);

    QLibrary lib_;
    Voto3Fn voto3_ = nullptr;
    VoidFn esatto1_ = nullptr, esatto2_ = nullptr, esatto3_ = nullptr;
    Text2Fn errore1_ = nullptr;
    Text1Fn errore2_ = nullptr;
    Scaduto1Fn scaduto1_ = nullptr;
    Text1Fn messaggio1_ = nullptr;
    GetnameFn getname_ = nullptr;
    void (*voce1_)(SayFn, void*) = nullptr;
    using AreaFn = void (*)(int32_t, int32_t, int32_t, int32_t);
    AreaFn visibile1_ = nullptr, visibile2_ = nullptr;
};
