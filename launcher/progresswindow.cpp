/*
 * Hands out one progress window: the first successful call loads the library and creates it, and
 * later calls return the same one.
 */
#include "progresswindow.h"

#include "core/ioerror.h"

#include <QDir>

ProgressWindow& ProgressLoader::Window(AppContext& ctx, PrinterChooser& printers, QWidget* launcher) {
    if (window_) return *window_;
    const QString name = QString::fromLatin1(ProgressLibraryFile);
    // After a failure window_ is still null, so the next call tries again, without reloading a
    // library that did load.
    if (!lib_.isLoaded()) {
        lib_.setFileName(QDir(dir_).filePath(name));
        if (!lib_.load()) throw IoError(name, QStringLiteral("la libreria del grafico manca o non si pu\u00F2 caricare (%1)").arg(lib_.errorString()));
    }
    auto create = reinterpret_cast<CreateProgressWindowFn>(lib_.resolve(ProgressCreatorName));
    if (!create)
        throw IoError(name, QStringLiteral("la libreria del grafico non contiene l'operazione \u00AB%1\u00BB").arg(QLatin1String(ProgressCreatorName)));
    window_ = create(ctx, printers, launcher);
    return *window_;
}
