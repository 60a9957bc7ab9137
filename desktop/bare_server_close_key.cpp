#include "desktop/bare_server_close_key.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <memory>

#include "desktop/manager_check.h"

namespace pelora {

void installBareServerCloseKey(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    auto check = std::make_shared<const ManagerCheck>(x11->connection());
    auto* key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), &window);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, &window, [&window, check] {
        if (!check->managerRuns()) {
            window.close();
        }
    });
}

}  // namespace pelora
