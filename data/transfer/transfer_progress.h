#pragma once

#include <QString>

#include <cstdint>

namespace ks {

/// Where a transfer shows how far it is. This base shows nothing. It is called in the middle of
/// database work, so it may paint but must neither run the event loop nor use the database.
class CTransferProgress {
public:
    virtual ~CTransferProgress() = default;

    /// Not called for a transfer that is over at once.
    virtual void Show() {}
    /// The text is translated.
    virtual void SetText(const QString& /*text*/) {}

    /// Keeps the terminal awake too. Nothing moves while the total is unknown, which is 0.
    void Advance(int64_t done, int64_t total);

protected:
    /// Only when the value changes.
    virtual void SetPercent(int /*percent*/) {}

private:
    int m_percent = 0;
};

} // namespace ks
