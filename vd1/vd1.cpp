// The C entry points: texts in from Windows-1252, one dialog per call, lines back out.
#include "vd1.h"

#include "cp1252.h"
#include "dialogs.h"

#include <QApplication>
#include <QPointer>
#include <array>
#include <cstring>

namespace {

// Runs one call's dialog; without the host's QApplication there is nothing to show on, and no
// exception may cross into the host.
template <class Show>
void Safely(Show&& show) noexcept {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // The window that had the keys gets them back when the dialog closes: without a window
    // manager to do it, a pupil who answers with the keyboard would be left typing nowhere.
    const QPointer<QWidget> host = QApplication::activeWindow();
    try {
        show();
    } catch (...) {
    }
    if (host && host->isVisible() && QApplication::activeWindow() != host) host->activateWindow();
}

void WriteLine(char* buffer, const QString& line) {
    const QByteArray bytes = vd1::ToCp1252(line).left(vd1::NameDialog::kMaxLine);
    std::memset(buffer, 0, vd1::NameDialog::kMaxLine + 1);
    std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Shows the dialog that make builds, clear of the area the host keeps in view.
template <class Dialog, class... Args>
void Show(Args... args) {
    Safely([&] {
        QWidget* host = vd1::HostWindow();
        const auto dialog = vd1::MakePlaced(
            [&](const vd1::Fit& fit) -> std::unique_ptr<vd1::FeedbackDialog> { return std::make_unique<Dialog>(host, args..., fit); });
        dialog->exec();
    });
}

void ShowMessage(vd1::MessageKind kind, const char* text1, const char* text2) {
    Show<vd1::MessageDialog>(kind, vd1::FromCText(text1), vd1::FromCText(text2));
}

void ShowPraise(int which) { Show<vd1::PraiseDialog>(which); }

}  // namespace

extern "C" {

void voto3(int32_t displayMode, int32_t grade, int32_t rightCount, int32_t questionCount) {
    Show<vd1::GradeDialog>(static_cast<int>(displayMode), static_cast<int>(grade), static_cast<int>(rightCount),
                           static_cast<int>(questionCount));
}

void esatto1(void) { ShowPraise(0); }
void esatto2(void) { ShowPraise(1); }
void esatto3(void) { ShowPraise(2); }

void errore1(const char* text1, const char* text2) { ShowMessage(vd1::MessageKind::WrongAnswer, text1, text2); }

void errore2(const char* text) { ShowMessage(vd1::MessageKind::Explanation, text, nullptr); }

void scaduto1(int32_t feedbackMode, const char* text1, const char* text2) {
    if (feedbackMode == 0) ShowMessage(vd1::MessageKind::TimeOut, nullptr, nullptr);
    else ShowMessage(vd1::MessageKind::TimeOut, text1, text2);
}

void messaggio1(const char* text) { ShowMessage(vd1::MessageKind::Hint, text, nullptr); }

void getname(char* line1, char* line2, char* line3, uint8_t* flag) {
    Safely([&] {
        char* const buffers[3] = {line1, line2, line3};
        std::array<QString, 3> lines;
        for (int i = 0; i < 3; ++i) lines[i] = vd1::FromCText(buffers[i]);
        vd1::NameDialog dialog(vd1::HostWindow(), lines);
        const bool confirmed = dialog.exec() == QDialog::Accepted;
        if (flag) *flag = confirmed ? 1 : 0;
        if (!confirmed) return;
        const std::array<QString, 3> edited = dialog.Lines();
        for (int i = 0; i < 3; ++i)
            if (buffers[i]) WriteLine(buffers[i], edited[i]);
    });
}

void voce1(void (*say)(void* user, const char* text), void* user) { vd1::SetVoice(say, user); }

void visibile1(int32_t left, int32_t top, int32_t width, int32_t height) {
    vd1::KeepInView(width > 0 && height > 0 ? QRect(left, top, width, height) : QRect());
}

void visibile2(int32_t left, int32_t top, int32_t width, int32_t height) {
    vd1::AlsoKeepInView(width > 0 && height > 0 ? QRect(left, top, width, height) : QRect());
}

}  // extern "C"
