#pragma once

#include <QApplication>

#include <functional>

namespace app {

// The program's application object. The windows catch the program's own errors where they happen; any
// other exception a handler lets out reaches the event loop here, is reported as every other error is
// (the error log, then the error box), and the program goes on with the plan in its window, so that the
// user can still save it.
class ProgramApplication : public QApplication {
public:
    ProgramApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Runs deliver, the delivery of an event to receiver; an exception it lets out is reported, naming the
// receiver's window, and the delivery counts as not handled.
bool DeliverReportingFailures(QObject* receiver, const std::function<bool()>& deliver);

} // namespace app
