#include "forms/paint_pacer.h"
#include "tests/forms/form_fixture.h"
#include "tests/support/test_clock.h"

namespace ks::test {
namespace {

class PaintPacer : public FormTest {
protected:
    PaintPacer() {
        Add(ComponentType::Label, {10, 30, 100, 20});
        Open();
        form->GetWindow()->installEventFilter(&painted);
        // Whatever the opening left to paint, and a paint that is this moment's.
        paints::Flush();
        painted.paints = 0;
    }

    void Change(const QString& text) { Component(0).SetLabelText(text); }

    PaintCounter painted;
    TestClock clock;
};

TEST_F(PaintPacer, ChangesWithinAFramePaintTogetherAndTheFrameEndsTheWait) {
    Change(u"1"_s);
    Change(u"2"_s);
    paints::FlushIfDue();
    EXPECT_EQ(painted.paints, 0) << "Painted within the frame of the last paint";

    clock.Advance(paints::kFrame);
    paints::FlushIfDue();
    EXPECT_EQ(painted.paints, 1) << "The frame is over and the change still waits";

    clock.Advance(paints::kFrame);
    Change(u"3"_s);
    EXPECT_EQ(painted.paints, 2) << "A change a frame after the last paint waits";
    paints::FlushIfDue();
    paints::FlushIfPending();
    EXPECT_EQ(painted.paints, 2) << "Painted again with nothing changed";
}

TEST_F(PaintPacer, WhatWaitsIsPaintedBeforeAWaitAndNeverInsideAPaint) {
    Change(u"1"_s);
    paints::FlushIfPending();
    EXPECT_EQ(painted.paints, 1);

    {
        const paints::CHold insidePaint;
        clock.Advance(paints::kFrame);
        Change(u"2"_s);
        paints::Flush();
        EXPECT_EQ(painted.paints, 1);
    }
    paints::FlushIfPending();
    EXPECT_EQ(painted.paints, 2) << "The change made inside a paint was lost";
}

} // namespace
} // namespace ks::test
