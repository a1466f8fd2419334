#include "bench/support/figure.h"
#include "forms/table/table_wnd.h"
#include "tests/forms/fake_form_host.h"
#include "tests/forms/goods_table.h"
#include "tests/support/host.h"
#include "tests/support/terminal_folder.h"

#include <memory>
#include <stdexcept>

namespace ks::bench {
namespace {

constexpr int kRounds = 201;

/// A window of its own with a table of goods that fills the form.
class CShownTable {
public:
    CShownTable(int records, QStringView folder) : m_database(test::MakeGoods(records, folder)) {
        m_host.database = m_database.get();
        m_host.currentForm = &m_form;
        CComponent& component = m_form.AddComponent(std::make_unique<CComponent>());
        ComponentProperties& table = component.Properties();
        table = {.type = ComponentType::Table, .left = 0, .top = 20, .width = 240, .height = 300};
        test::BindToGoods(table);
        m_form.Show(m_host, ShowMode::Modeless);
        m_table = component.GetControl<CTableWnd>();
        m_table->SetItemCount(m_database->GetRecordCount(test::kGoodsDictionary));
        platform::PumpMessages();
    }

    /// From the key to the rows read and painted.
    void Press(int32_t virtualKey) {
        platform::PostMessage(m_table->Handle(), WM_KEYDOWN, virtualKey);
        platform::PumpMessages();
        const int row = m_table->GetSelection();
        if (m_table->GetRowTexts(row).value(2) != QString::number(row))
            throw std::runtime_error("the table shows another record");
    }

    /// Starts over at the middle before it reaches the end.
    void Page() {
        const bool nearEnd = m_table->GetSelection() > m_table->GetItemCount() - 50;
        if (nearEnd)
            m_table->SetSelection(m_table->GetItemCount() / 2);
        Press(VK_NEXT);
    }

    void JumpToEndAndBack() {
        Press(VK_END);
        Press(VK_HOME);
    }

private:
    std::unique_ptr<CDictDatabase> m_database;
    test::FakeFormHost m_host;
    CForm m_form;
    CTableWnd* m_table = nullptr;
};

KS_BENCHMARK(TableOfAMillionRecords) {
    test::NeedApplication();
    const test::TerminalFolder folder;
    CShownTable small(1'000, u"\\small");
    CShownTable large(1'000'000, u"\\large");

    // Once only, so that nothing can have been remembered from an earlier jump.
    const double firstJump = MeasureMilliseconds([&] { large.Press(VK_END); });
    const double smallFirstJump = MeasureMilliseconds([&] { small.Press(VK_END); });
    Report({"table: first jump to the end, 1,000,000 records against 1,000", "ms", firstJump,
            smallFirstJump});

    const Comparison paging = Compare(
        kRounds, [&] { large.Page(); }, [&] { small.Page(); });
    Report({"table: next page, 1,000,000 records against 1,000", "ms", paging.ours, paging.baseline,
            2});

    const Comparison jumps = Compare(
        kRounds, [&] { large.JumpToEndAndBack(); }, [&] { small.JumpToEndAndBack(); });
    Report({"table: to the end and back, 1,000,000 records against 1,000", "ms", jumps.ours,
            jumps.baseline, 2});
}

} // namespace
} // namespace ks::bench
