#pragma once

#include <QWidget>

class QKeyEvent;
class QTextBrowser;

namespace ui {

// The program's help: one window that shows the page of a topic number, <program folder>/Help/<topic>.html.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    static HelpWindow& Instance();
    // Shows the topic's page, and the window in front; a missing page says so in the window.
    void ShowTopic(int topic);
    int Topic() const { return topic_; }
    QTextBrowser& Browser() { return *browser_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    HelpWindow();
    void PlaceFirstTime();
    QTextBrowser* browser_;
    int topic_ = 0;
    bool placed_ = false;
};

} // namespace ui
