// Captions of fixed-size buttons shrink a pixel at a time where they must, and never below
// the smallest readable size.

#include "ui/FitText.h"
#include "ui/Controls.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace velm::ui {
namespace {

TEST(FitCaptionTest, ShrinksOnlyAsFarAsItMustAndNotBelowTenPixels) {
    struct Case {
        const char* caption;
        int width;
        int pixelSize;
        bool fits;
    };
    const Case cases[] = {
        {"Zip File Master", 113, 11, true},
        {"Velm Encrypt - Decrypt", 113, 10, true},
        {"Velm Encrypt - Decrypt", 80, 10, false}, // left whole at 10 pixels, and reported
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.caption << " in " << c.width);
        QWidget window;
        window.setFont(layoutFont(11));
        auto* button = new QPushButton(c.caption, &window);
        button->setGeometry(0, 0, c.width, 25);
        EXPECT_EQ(fitCaption(button), c.fits);
        EXPECT_EQ(button->font().pixelSize(), c.pixelSize);
        EXPECT_EQ(button->font().family(), window.font().family());
    }
}

} // namespace
} // namespace velm::ui
