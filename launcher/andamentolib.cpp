// libandamento.so: the progress window and Qt Charts, loaded by the launcher the first time
// the window is asked for. The one name it exports makes the window.
#include "andamento.h"

#include <type_traits>

extern "C" Q_DECL_EXPORT ProgressWindow* CreateTandamentof(AppContext& ctx, PrinterChooser& printers, QWidget* launcher) {
    return new Tandamentof(ctx, printers, launcher);
}

static_assert(std::is_same_v<decltype(&CreateTandamentof), CreateProgressWindowFn>);
