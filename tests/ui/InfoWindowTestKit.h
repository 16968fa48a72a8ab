#pragma once

// Shared set-up of the reference-window tests: the application's 8-point font, modal windows shown without
// waiting, a main window area for the child windows, and every window unloaded afterwards.

#include "Screenshot.h"
#include "ui/common/ModalRunner.h"
#include "ui/main/info/InfoWindow.h"
#include "ui/main/info/InfoWindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QStringList>

#include <initializer_list>

#include <gtest/gtest.h>

#include <memory>

namespace info_test {

// A list of texts from UTF-8 literals.
inline QStringList Texts(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// Lets pending events run, then the deletions they asked for.
inline void Settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

class InfoWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        main_ = std::make_unique<QMainWindow>();
        area_ = new QMdiArea(main_.get());
        main_->setCentralWidget(area_);
        main_->resize(1200, 950);
        main_->show();
    }
    void TearDown() override {
        info::UnloadAll();
        main_.reset();
        Settle();
    }
    QMdiArea& Area() { return *area_; }
    QMainWindow& Main() { return *main_; }

    static void Shot(QWidget& w, const QString& name) { test_support::Screenshot(w, name); }

    ui::NonBlockingModalRunner modal_;

private:
    std::unique_ptr<QMainWindow> main_;
    QMdiArea* area_ = nullptr;
};

} // namespace info_test
