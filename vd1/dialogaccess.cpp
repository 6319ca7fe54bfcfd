#include "dialogaccess.h"

#include "dialogs.h"

#include "core/spokenwords.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace vd1 {
namespace {

// A feedback dialog: an alert named by its heading, its whole message as its description.
class FeedbackAccessible : public QAccessibleWidget {
public:
    explicit FeedbackAccessible(FeedbackDialog* d) : QAccessibleWidget(d) {}
    // Asked each time: the interface may be made while the dialog is still being built.
    QAccessible::Role role() const override {
        return qobject_cast<const NameDialog*>(widget()) ? QAccessible::Dialog : QAccessible::AlertMessage;
    }
    QString text(QAccessible::Text t) const override {
        const QString spoken = static_cast<const FeedbackDialog*>(widget())->Spoken();
        if (t == QAccessible::Name) return spoken.section(QLatin1Char('\n'), 0, 0);
        if (t == QAccessible::Description && role() == QAccessible::AlertMessage) return SpokenWords(spoken);
        return QAccessibleWidget::text(t);
    }
};

// A text of a call: read in words, so that a fraction is its name and not a row of dashes.
class TextBlockAccessible : public QAccessibleWidget {
public:
    explicit TextBlockAccessible(TextBlock* b) : QAccessibleWidget(b, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return SpokenWords(static_cast<const TextBlock*>(widget())->text());
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String(FeedbackDialog::staticMetaObject.className())) {
        if (auto* d = qobject_cast<FeedbackDialog*>(object)) return new FeedbackAccessible(d);
    } else if (className == QLatin1String(TextBlock::staticMetaObject.className())) {
        if (auto* b = qobject_cast<TextBlock*>(object)) return new TextBlockAccessible(b);
    } else if (className == QLatin1String(Picture::staticMetaObject.className())) {
        if (auto* p = qobject_cast<Picture*>(object)) return new QAccessibleWidget(p, QAccessible::Graphic);
    }
    return nullptr;
}

}  // namespace

void InstallDialogAccessibility() {
    static const bool once = [] {
        QAccessible::installFactory(&Factory);
        return true;
    }();
    (void)once;
}

}  // namespace vd1
