#pragma once

#include <QStringList>

#include <optional>
#include <vector>

namespace ks {

class CDialog;

/// Shows a list of items on a few buttons of a dialog, a page at a time, and "1/2" in a label.
class CButtonMenu {
public:
    /// Neither list is empty. Nothing is shown before the first Refresh.
    CButtonMenu(CDialog& dialog, int labelId, std::vector<int> buttonIds, QStringList items);

    /// Buttons beyond the last item are hidden.
    void Refresh();
    /// These two go round from one end to the other.
    void PrevPage();
    void NextPage();

    /// The item that a control shows; empty when it shows none.
    [[nodiscard]] std::optional<int> ButtonToItem(int id) const;

private:
    [[nodiscard]] int GetPageCount() const;

    CDialog& m_dialog;
    int m_labelId;
    std::vector<int> m_buttonIds;
    QStringList m_items;
    int m_page = 0;
};

} // namespace ks
