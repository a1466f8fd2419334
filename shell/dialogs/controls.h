#pragma once

#include "shell/dialogs/control_table.h"

#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace ks {

/// Plain text that wraps at words, and inside a word that is too long for a line, such as a path.
class CTextStatic : public QLabel {
public:
    CTextStatic(QWidget* parent, Qt::Alignment alignment);

    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A bar with its percentage. It repaints only when the whole percent grows, and between its start
/// and its end the bars together paint at most once in 750 ms, so a job may report every record.
class CProgressStatic : public QWidget {
public:
    using QWidget::QWidget;

    /// The position that means 100 %. With 0 the next position blanks the bar.
    void SetTotal(int64_t total) { m_total = total; }
    /// Blanks the bar at once.
    void Reset();
    /// Paints at the next pass of the event loop.
    void SetPos(int64_t position);
    /// Paints at once, for a job that runs on the UI thread.
    void SetPosAndPaint(int64_t position);

    /// What a paint would show now; -1 for a blank bar.
    [[nodiscard]] int GetPercent() const { return m_percent; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// True when the bar should be painted now; `lastPaintTick` is then brought up to date.
    bool Advance(int64_t position, uint32_t& lastPaintTick);

    int64_t m_total = 0;
    int m_percent = -1;
    int m_paintedPercent = 0;
};

/// A picture, centred and magnified by the largest whole factor that fits.
class CPictureStatic : public QWidget {
public:
    using QWidget::QWidget;

    void SetPicture(QPixmap picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

/// A new child of `parent`, in the shell's look. `onCommand` is called from inside Qt's handling of
/// the user's action.
[[nodiscard]] QWidget* CreateControl(ControlKind kind, QWidget* parent,
                                     const std::function<void()>& onCommand);

} // namespace ks
