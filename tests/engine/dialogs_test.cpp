#include "resources/dialogs.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A control sharing its id with another in its dialog cannot be reached by
// it: an id renumbered onto another's is caught here.
TEST(DialogTemplates, NoTwoControlsOfADialogShareAnId) {
    ASSERT_FALSE(AllDialogTemplates().empty());
    for (const DialogTemplate* t : AllDialogTemplates()) {
        std::set<int> seen;
        for (const ControlTemplate& c : t->controls) {
            if (c.id == -1) continue;
            EXPECT_TRUE(seen.insert(c.id).second) << t->name << ": " << c.id;
        }
    }
}

}  // namespace
