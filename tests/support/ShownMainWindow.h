// Test fixture: the program's main window shown beside its task-bar button, as Run shows them,
// with a product key of the test's own that exists, so that no first start's about box comes.
#pragma once

#include "app/Unitmain.h"
#include "support/OwnedRegistryKey.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

class ShownMainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        MainStopwatch = Stopwatch();
        ASSERT_TRUE(OwnedRegistryKey::CreateKey(ProductKey.Path()));
        Application->CreateForm(FormMain);
        Form.reset(FormMain);
        ShowWindow(Application->GetHandle(), SW_SHOWNOACTIVATE);
        Form->Show();
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(Form->IPanel3->GetHandle()) != FALSE; }));
    }

    void TearDown() override
    {
        Form.reset();
        ShowWindow(Application->GetHandle(), SW_HIDE);
    }

    OwnedRegistryKey ProductKey{OwnedRegistryKey::ProductKey};  // outlives the window, which saves into it
    TComponentPtr<TFormMain> Form;
};
