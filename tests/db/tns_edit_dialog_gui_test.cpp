// The form of one net service entry.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/notebook.h>

#include "db/tns_edit_dialog.h"

namespace {

TEST(TnsEditForm, OneDescriptionWithOneTcpAddressAndNoConnectionType)
{
    // The form has no parent and is never shown, so the checks read the state that its constructor
    // left.
    TnsEditDlg form(nullptr);
    EXPECT_EQ(form.GetTitle(), "Edit Service");
    EXPECT_EQ(form.GetSize(), wxSize(391, 427));
    ASSERT_EQ(form.GetDescriptions()->GetPageCount(), 1u);
    EXPECT_EQ(form.GetDescriptions()->GetPageText(0), "Description 1");
    // GetPage gives a plain window, so the cast checks the page's type, and the assertion below
    // stops the test before a null pointer is used.
    auto* description = dynamic_cast<DescriptionPanel*>(form.GetDescriptions()->GetPage(0));
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->GetConnectionType()->GetStringSelection(), "");
    EXPECT_EQ(description->GetConnectionType()->GetCount(), 4u);
    ASSERT_EQ(description->GetAddresses()->GetPageText(0), "Address 1");
    auto* address = dynamic_cast<AddressPanel*>(description->GetAddresses()->GetPage(0));
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->GetProtocol()->GetStringSelection(), "TCP/IP");
    // Index 4 is the fifth entry, so the order of the protocols counts here too.
    EXPECT_EQ(address->GetProtocol()->GetString(4), "IPC");
}

}  // namespace
