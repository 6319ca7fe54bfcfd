/*
 * Loads libvd1.so at run time and forwards each feedback call through a pointer resolved by name.
 * Load returns either an object with all nine required pointers set or null, so the forwarding
 * methods call them unchecked; the optional ones are tested before use. Texts cross as copies in
 * local arrays, which live until the library's call returns.
 */
#include "vd1binding.h"

#include <QDir>
#include <array>
#include <cstring>

namespace {

// A zero-terminated copy of at most 255 characters, as the library's interface takes.
std::array<char, 256> CText(const QByteArray& text) {
    // The array starts zeroed and at most 255 bytes are copied in, so the last byte stays the
    // terminator.
    std::array<char, 256> buf{};
    const qsizetype n = std::min<qsizetype>(text.size(), 255);
    std::memcpy(buf.data(), text.constData(), static_cast<size_t>(n));
    return buf;
}

QByteArray FromBuffer(const std::array<char, 256>& buf) {
    // The bound of 255 keeps the read inside the buffer even when no terminator was left in it.
    return QByteArray(buf.data(), static_cast<qsizetype>(strnlen(buf.data(), 255)));
}

}  // namespace

std::unique_ptr<Vd1Feedback> Vd1Feedback::Load(const QString& dir, QString* error) {
    // The constructor is private, out of reach of std::make_unique, hence the plain new.
    std::unique_ptr<Vd1Feedback> fb(new Vd1Feedback);
    fb->lib_.setFileName(QDir(dir).filePath(QStringLiteral("libvd1.so")));
    if (!fb->lib_.load()) {
        *error = QStringLiteral("Non riesco a caricare la libreria dei messaggi \u00ABlibvd1.so\u00BB dalla cartella %1.\n%2")
                     .arg(QDir::toNativeSeparators(dir), fb->lib_.errorString());
        return nullptr;
    }
    bool ok = true;
    // The cast takes its type from the pointer passed in, so the member's declaration decides the
    // signature. Only the first missing name is reported: once ok is false, later misses leave
    // *error alone.
    auto bind = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(fb->lib_.resolve(name));
        if (!fn && ok) {
            ok = false;
            *error = QStringLiteral("La libreria dei messaggi \u00ABlibvd1.so\u00BB non contiene l'operazione \u00AB%1\u00BB.")
                         .arg(QLatin1String(name));
        }
    };
    bind(fb->voto3_, "voto3");
    bind(fb->esatto1_, "esatto1");
    bind(fb->esatto2_, "esatto2");
    bind(fb->esatto3_, "esatto3");
    bind(fb->errore1_, "errore1");
    bind(fb->errore2_, "errore2");
    bind(fb->scaduto1_, "scaduto1");
    bind(fb->messaggio1_, "messaggio1");
    bind(fb->getname_, "getname");
    if (!ok) return nullptr;
    // The operations beyond the nine are optional: an older library simply has none of them.
    fb->voce1_ = reinterpret_cast<void (*)(SayFn, void*)>(fb->lib_.resolve("voce1"));
    fb->visibile1_ = reinterpret_cast<AreaFn>(fb->lib_.resolve("visibile1"));
    fb->visibile2_ = reinterpret_cast<AreaFn>(fb->lib_.resolve("visibile2"));
    return fb;
}

void Vd1Feedback::voto3(int32_t mode, int32_t grade, int32_t right, int32_t count) { voto3_(mode, grade, right, count); }
void Vd1Feedback::esatto1() { esatto1_(); }
void Vd1Feedback::esatto2() { esatto2_(); }
void Vd1Feedback::esatto3() { esatto3_(); }

void Vd1Feedback::errore1(const QByteArray& t1, const QByteArray& t2) {
    const auto a = CText(t1), b = CText(t2);
    errore1_(a.data(), b.data());
}

void Vd1Feedback::errore2(const QByteArray& t) {
    const auto a = CText(t);
    errore2_(a.data());
}

void Vd1Feedback::scaduto1(int32_t mode, const QByteArray& t1, const QByteArray& t2) {
    const auto a = CText(t1), b = CText(t2);
    scaduto1_(mode, a.data(), b.data());
}

void Vd1Feedback::messaggio1(const QByteArray& t) {
    const auto a = CText(t);
    messaggio1_(a.data());
}

void Vd1Feedback::getname(QByteArray& l1, QByteArray& l2, QByteArray& l3, uint8_t& flag) {
    // Each buffer has its full 256 bytes whatever the length of the incoming line, so a longer
    // line can come back than went in.
    auto a = CText(l1), b = CText(l2), c = CText(l3);
    uint8_t f = flag;
    getname_(a.data(), b.data(), c.data(), &f);
    l1 = FromBuffer(a);
    l2 = FromBuffer(b);
    l3 = FromBuffer(c);
    flag = f;
}

void Vd1Feedback::KeepInView(const QRect& area, const QRect& alsoWhereRoom) {
    auto give = [](AreaFn fn, const QRect& r) {
        // Every empty rectangle, whatever its position, is passed as four zeros.
        if (r.isEmpty()) fn(0, 0, 0, 0);
        else fn(r.x(), r.y(), r.width(), r.height());
    };
    // Without visibile1 the second part is not given either, since visibile2 only adds to what
    // visibile1 has set.
    if (!visibile1_) return;
    give(visibile1_, area);
    // visibile1 has ended the second part of before.
    if (visibile2_ && !area.isEmpty() && !alsoWhereRoom.isEmpty()) give(visibile2_, alsoWhereRoom);
}

void Vd1Feedback::SetVoice(SayFn say, void* user) {
    if (voce1_) voce1_(say, user);
}
