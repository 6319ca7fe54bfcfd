// The dialogs of libvd1, opened through the same binding the programs use.
#include "shots.h"

#include "feedback/vd1binding.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <cstdio>

namespace {

// Saves the dialog that call opens, then closes it.
template <class Call>
void Snap(Shot& shot, const QString& name, Call call) {
    // Set before the call, because the call blocks in the dialog's own event loop and only a timer
    // running in that loop can reach it. The call must therefore keep a dialog open for at least
    // 300 ms.
    QTimer::singleShot(300, [&shot, name] {
        shot.SaveActiveDialog(name);
        // Rejecting the dialog ends its loop, so the call returns and the next Snap can start.
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
    });
    call();
}

const ShotScene vd1Scene("vd1", [](Shot& shot) {
    QString error;
    std::unique_ptr<Vd1Feedback> fb = Vd1Feedback::Load(QCoreApplication::applicationDirPath(), &error);
    // Without the library there is nothing to show: the reason goes to stderr and no picture is
    // made.
    if (!fb) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return;
    }
    Snap(shot, QStringLiteral("esatto1"), [&] { fb->esatto1(); });
    Snap(shot, QStringLiteral("esatto2"), [&] { fb->esatto2(); });
    Snap(shot, QStringLiteral("esatto3"), [&] { fb->esatto3(); });
    Snap(shot, QStringLiteral("errore1-equation"), [&] { fb->errore1(QByteArray(), "7 x 8 = 56"); });
    Snap(shot, QStringLiteral("errore1-riprova"), [&] { fb->errore1(QByteArray(), "RIPROVA"); });
    // The \r parts the lines, so each fraction is three lines: numerator, bar with the sign,
    // denominator.
    Snap(shot, QStringLiteral("errore1-comparison"), [&] { fb->errore1("3\r-----  <\r4", "5\r-----\r6"); });
    // A long text for the wrapping. Accented letters are single Latin-1 bytes, and the space after
    // \xe9 also ends the escape, which would take in any hexadecimal digit that followed.
    Snap(shot, QStringLiteral("errore1-long"), [&] {
        fb->errore1(QByteArray(),
                    "Il denominatore deve essere uguale a 12, perch\xe9 le due frazioni sono complementari: "
                    "insieme formano l'intero. Guarda bene il numero che sta sotto la linea della frazione e "
                    "scrivilo di nuovo nella casella in basso. Poi premi Invio e prova ancora!");
    });
    Snap(shot, QStringLiteral("errore2"), [&] {
        fb->errore2("3 - 7 non si puo fare. Si prende in prestito una decina da 5\r13 - 7 = 6");
    });
    // 255 digits with no space give word wrapping no place to break.
    Snap(shot, QStringLiteral("errore2-unbroken"), [&] { fb->errore2(QByteArray(255, '8')); });
    // Many short lines, 36 joined by \r, try the height of the dialog as the text above tries its
    // width.
    Snap(shot, QStringLiteral("errore2-manylines"), [&] {
        QByteArray lines = "riga 1";
        for (int i = 2; i <= 36; ++i) lines += "\rriga " + QByteArray::number(i);
        fb->errore2(lines);
    });
    Snap(shot, QStringLiteral("scaduto1"), [&] { fb->scaduto1(1, QByteArray(), "7 x 8 = 56"); });
    Snap(shot, QStringLiteral("scaduto1-comparison"), [&] { fb->scaduto1(1, "2\r------    >\r3", "1\r------\r3"); });
    Snap(shot, QStringLiteral("messaggio1"), [&] { fb->messaggio1("I 3/4 di 24: prima dividi 24 per 4 e fa 6"); });
    Snap(shot, QStringLiteral("voto3-1"), [&] { fb->voto3(1, 1, 9, 20); });
    Snap(shot, QStringLiteral("voto3-2"), [&] { fb->voto3(1, 2, 14, 20); });
    Snap(shot, QStringLiteral("voto3-3"), [&] { fb->voto3(1, 3, 17, 20); });
    Snap(shot, QStringLiteral("voto3-4"), [&] { fb->voto3(0, 4, 18, 20); });
    Snap(shot, QStringLiteral("voto3-5"), [&] { fb->voto3(0, 5, 189, 199); });
    Snap(shot, QStringLiteral("getname"), [&] {
        QByteArray l1("Nicol\xf2 Bianchi"), l2("classe 3B"), l3("Scuola Collodi");
        uint8_t flag = 1;
        fb->getname(l1, l2, l3, flag);
    });
    // The same dialog opened with a slash in the first two texts.
    Snap(shot, QStringLiteral("getname-refused"), [&] {
        QByteArray l1("Anna/Bea Rossi"), l2("3/B"), l3("Scuola Collodi");
        uint8_t flag = 1;
        fb->getname(l1, l2, l3, flag);
    });
    Snap(shot, QStringLiteral("getname-empty"), [&] {
        QByteArray l1, l2, l3;
        uint8_t flag = 1;
        fb->getname(l1, l2, l3, flag);
    });
});

}  // namespace
