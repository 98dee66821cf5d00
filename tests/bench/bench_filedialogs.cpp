// Times File > Open..., Save As... and Print... from the menu entry to the
// dialog's first paint, over several openings in one program run: the
// first opening builds the dialog, the later ones show it again.

#include "BenchTools.h"

#include "LinkStack.h"
#include "MainForm.h"
#include "MemorySerialPort.h"
#include "MotorStore.h"
#include "SampleMotor.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One first opening and five later ones; the later median is later[2] after sorting.
constexpr int Openings = 6;

// Notes when the modal dialog first paints, then closes it.
class FirstPaint : public QObject {
public:
    QElapsedTimer clock;
    // Below zero until the dialog's first paint, which is how a dialog that never painted shows up
    // in the results.
    double ms = -1;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the first paint of each opening counts, so the figure is time to first paint rather
        // than to the last repaint.
        if (ms < 0 && event->type() == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A paint of any widget inside the modal dialog's window counts, since its children
            // usually paint before or alongside it.
            if (widget && modal && widget->window() == modal) {
                ms = clock.nsecsElapsed() / 1e6;
                // Queued so that the dialog closes after the paint event has been handled, not
                // from inside it.
                QMetaObject::invokeMethod(modal, &QDialog::reject, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void BenchFileDialogs()
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("motors.db"));
    // A database holding one motor, so that the main form has a motor to load.
    MotorStore::create(database);
    {
        MotorStore store;
        store.open(database);
        store.addRowWithWindings(SampleMotor(QStringLiteral("KM-23-200"), 2.8));
    }
    LinkStack<MemorySerialPort> stack;
    stack.port.missingPorts = {1, 2, 3, 4, 5, 6, 7, 8};
    // Without the database no timings are taken at all.
    if (!stack.cfg.openMotorDatabase(database)) {
        std::printf("\nfile dialogs: could not open the motor database\n");
        return;
    }
    MainForm main(stack.cfg, stack.link, stack.queries, stack.transfer, dir.path());
    main.Form_Load();
    main.show();

    std::printf("\nFile menu dialogs, from the menu entry to the dialog's first paint, %d openings in one run\n",
                Openings);
    const struct {
        const char* what;
        QAction* action;
    } entries[] = {{"File > Open...", main.menuOpen()},
                   {"File > Save As...", main.menuSaveAs()},
                   {"File > Print...", main.menuPrint()}};
    for (const auto& entry : entries) {
        std::vector<double> later;
        double first = -1;
        bool ok = true;
        for (int i = 0; i < Openings; ++i) {
            // Every opening starts with SettingsChanged false, so each one meets the same state
            // whatever the previous dialog left.
            stack.cfg.state().SettingsChanged = false;
            FirstPaint watch;
            qApp->installEventFilter(&watch);
            // A dialog that never paints is closed all the same.
            QTimer guard;
            guard.setSingleShot(true);
            QObject::connect(&guard, &QTimer::timeout, [] {
                if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                    modal->reject();
            });
            guard.start(5000);
            watch.clock.start();
            // Returns only once the modal dialog has closed, by the filter's reject or by the
            // guard's.
            entry.action->trigger();
            qApp->removeEventFilter(&watch);
            // A dialog that did not paint keeps ms at -1, and that -1 still goes into the figures,
            // marked by the note at the end of the line.
            ok = ok && watch.ms >= 0;
            if (i == 0)
                first = watch.ms;
            else
                later.push_back(watch.ms);
        }
        // later always holds Openings - 1 entries, so front, middle and back exist.
        std::sort(later.begin(), later.end());
        std::printf("  %-18s first opening %7.1f ms; later openings: best %6.1f ms, median %6.1f ms, worst %6.1f ms%s\n",
                    entry.what, first, later.front(), later[later.size() / 2], later.back(),
                    ok ? "" : "  (a dialog did not paint)");
    }
}
