#pragma once

// Shared set-up of the reference-window tests: the application's 8-point font, modal windows shown without
// waiting, a main window area for the child windows, a plan database brought up to date (the CO2 guide
// reads its benefit table), boxes recorded, and every window unloaded afterwards.

#include "Screenshot.h"
#include "core/DatabaseFixes.h"
#include "core/Globals.h"
#include "runtime/ui/MessageBox.h"
#include "tests/support/PlanDbFixture.h"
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
        keptPath_ = gDatabasePath;
        ASSERT_TRUE(core::RunDatedFixes(*planDb_.Open()));
        gDatabasePath = planDb_.Path();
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
        gDatabasePath = keptPath_;
    }
    QMdiArea& Area() { return *area_; }
    QMainWindow& Main() { return *main_; }

    static void Shot(QWidget& w, const QString& name) { test_support::Screenshot(w, name); }

    ui::NonBlockingModalRunner modal_;
    rt::ui::RecordingMessageBoxService boxes_;

private:
    test_support::PlanDbFixture planDb_;
    QString keptPath_;
    std::unique_ptr<QMainWindow> main_;
    QMdiArea* area_ = nullptr;
};

} // namespace info_test
