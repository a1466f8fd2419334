#include "shell/screens/settings/button_menu.h"

#include "base/format.h"
#include "shell/dialogs/dialog.h"

#include <algorithm>
#include <utility>

namespace ks {

CButtonMenu::CButtonMenu(CDialog& dialog, int labelId, std::vector<int> buttonIds,
                         QStringList items)
    : m_dialog(dialog), m_labelId(labelId), m_buttonIds(std::move(buttonIds)),
      m_items(std::move(items)) {}

void CButtonMenu::Refresh() {
    m_dialog.SetText(m_labelId, Format(u"%d/%d", m_page + 1, GetPageCount()));
    for (const int id : m_buttonIds) {
        const std::optional<int> item = ButtonToItem(id);
        if (item)
            m_dialog.SetText(id, m_items[*item]);
        m_dialog.ShowControl(id, item.has_value());
    }
}

void CButtonMenu::PrevPage() {
    m_page = (m_page + GetPageCount() - 1) % GetPageCount();
    Refresh();
}

void CButtonMenu::NextPage() {
    m_page = (m_page + 1) % GetPageCount();
    Refresh();
}

std::optional<int> CButtonMenu::ButtonToItem(int id) const {
    const auto button = std::ranges::find(m_buttonIds, id);
    const auto item = m_page * std::ssize(m_buttonIds) + (button - m_buttonIds.begin());
    if (button == m_buttonIds.end() || item >= m_items.size())
        return std::nullopt;
    return static_cast<int>(item);
}

int CButtonMenu::GetPageCount() const {
    return static_cast<int>((m_items.size() - 1) / std::ssize(m_buttonIds) + 1);
}

} // namespace ks
