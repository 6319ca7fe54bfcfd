/*
 * Shows the suite's help pages in a window of its own and picks the page from a help file name and
 * topic. F1 calls ShowTopic, which maps the topic to a page name and passes it to ShowPage; that
 * builds the text browser on first use, loads the page or a note in its place, and brings the
 * window forward. The window is sized to the screen area only once, at the first page shown after
 * SetArea has given a valid one.
 */
#include "helpwindow.h"

#include "accessibility.h"
#include "fonts.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

// The file name is compared without regard to case, the topic exactly. Anything unmatched ends at
// the index page.
QString HelpPageFor(const QString& helpFile, const QString& topic) {
    const QString file = helpFile.toLower();
    if (file == QLatin1String("vd0help.hlp")) {
        static const char* const pages[] = {"contarello", "tab", "quattro", "ulmo", "frazioni"};
        const int n = topic.toInt();
        // Topics 9 to 13 index the five names: "13" gives pages[4], frazioni.html. Text that is
        // not a number becomes 0, fails the range test and falls through to the index. A new page
        // needs both the array and the upper bound extended.
        if (n >= 9 && n <= 13) return QString::fromLatin1(pages[n - 9]) + QStringLiteral(".html");
    }
    if (file == QLatin1String("lm2.hlp")) {
        if (topic == QLatin1String("1")) return QStringLiteral("lumetto.html");
        if (topic == QLatin1String("andamento")) return QStringLiteral("andamento.html");
        if (topic == QLatin1String("schede")) return QStringLiteral("schede.html");
        if (topic == QLatin1String("registro")) return QStringLiteral("registro.html");
        return QStringLiteral("indice.html");
    }
    return QStringLiteral("indice.html");
}

HelpWindow::HelpWindow(const QString& helpDir, QWidget* parent) : QWidget(parent, Qt::Window), helpDir_(helpDir) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Guida di Vindolo"));
    resize(720, 560);
    InstallSuiteAccessibility();  // a window, not a filler, even opened before any other
    GiveKeysBackOnHide(this);
}

// Runs once, from ShowPage while browser_ is null; a second run would add another set of controls.
void HelpWindow::Build() {
    auto* layout = new QVBoxLayout(this);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpText"));
    browser_->setAccessibleName(QStringLiteral("Testo della guida"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    browser_->setSearchPaths({helpDir_});
    browser_->setFont(UiFont(FontFace::Sans, 16));
    layout->addWidget(browser_);
    auto* row = new QHBoxLayout;
    auto* home = new QPushButton(QStringLiteral("Indice"), this);
    auto* back = new QPushButton(QStringLiteral("Indietro"), this);
    auto* close = new QPushButton(QStringLiteral("Chiudi"), this);
    row->addWidget(home);
    row->addWidget(back);
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
    // Goes through ShowPage rather than setSource, so a missing index page also gives the note.
    connect(home, &QPushButton::clicked, this, [this] { ShowPage(QStringLiteral("indice.html")); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    // Following a link or going back changes the page without ShowPage; this keeps CurrentPage
    // right, as a bare file name without its folder.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { current_ = url.fileName(); });
}

void HelpWindow::ShowTopic(const QString& helpFile, const QString& topic, QWidget* from) {
    // The window it was opened from this time gets the keys back, whichever had them when the
    // help first showed, and whether or not it was the active one.
    if (from) GiveKeysBackOnHide(this, from->window());
    ShowPage(HelpPageFor(helpFile, topic));
}

void HelpWindow::ShowPage(const QString& page) {
    if (!browser_) Build();
    const QString path = QDir(helpDir_).filePath(page);
    // Set here as well as by sourceChanged, because the note below is loaded with setHtml, which
    // sets no source for the page.
    current_ = page;
    if (QFile::exists(path)) {
        browser_->setSource(QUrl::fromLocalFile(path));
    } else {
        // Both texts are escaped, as a folder name may contain & or <. The two-argument arg()
        // fills them in together, so a %1 inside a path is not replaced.
        browser_->setHtml(QStringLiteral("<h2>Guida non disponibile</h2><p>La pagina \u00AB%1\u00BB non si trova "
                                         "nella cartella della guida (%2).</p>")
                              .arg(page.toHtmlEscaped(), QDir::toNativeSeparators(helpDir_).toHtmlEscaped()));
    }
    // Done once, so a size or place the user chose later is kept. For an area of 1920 by 1080 the
    // window becomes 1344 by 864, placed 288 from the left and 108 from the top, with a 22 pixel
    // font. boundedTo keeps the minimum of 640 by 480 from exceeding a smaller area.
    if (!placed_ && area_.isValid()) {
        placed_ = true;
        const QSize size(std::max(640, area_.width() * 7 / 10), std::max(480, area_.height() * 8 / 10));
        resize(size.boundedTo(area_.size()));
        move(area_.left() + (area_.width() - width()) / 2, area_.top() + (area_.height() - height()) / 2);
        browser_->setFont(UiFont(FontFace::Sans, std::max(15, area_.height() / 48)));
    }
    show();
    raise();
    activateWindow();
}

// The context is captured by reference and must outlive the window. ctx.help is read at each key
// press, so the viewer may be set after this call; while it is null, F1 does nothing.
void InstallHelpKey(QWidget* window, AppContext& ctx, const QString& helpFile, const QString& topic) {
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, [&ctx, window, helpFile, topic] {
        if (ctx.help) ctx.help->ShowTopic(helpFile, topic, window);
    });
}
