#pragma once
// The suite's windows as the program creates them, on a scratch settings store, with the
// program starts recorded instead of run and the tray's presence chosen by the test.

#include "app/Forms.h"
#include "app/velmorafrm.h"
#include "support/TempRegistry.h"
#include "ui/MessageBoxes.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velm::app {

class FormsFixture : public testing::Test {
protected:
    using Start = std::pair<std::string, int>; // command line, show mode

    void SetUp() override {
        createForms({*store.registry, "/opt/velmora/velm",
                     [this](const std::string& commandLine, int show) {
                         started.emplace_back(commandLine, show);
                         return platform::kExecStarted;
                     },
                     [this] {
                         return trayAvailable;
                     }});
        main = forms().velmorafrm;
    }
    void TearDown() override {
        destroyForms();
        ui::setMessageAnswerer(nullptr);
    }

    test::TempRegistry store;
    std::vector<Start> started;
    bool trayAvailable = true;
    Tvelmorafrm* main = nullptr;
};

} // namespace velm::app
