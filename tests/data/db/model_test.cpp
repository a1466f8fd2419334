#include "data/db/row_list.h"
#include "tests/data/db/database_fixture.h"

#include <algorithm>
#include <map>
#include <random>

namespace ks::test {
namespace {

/// A key, and two sorted fields with many ties. Each is one letter or digit.
using Record = std::array<char, 3>;

/// What a dictionary should do, in the plainest terms. Records are numbered as they are added.
struct Model {
    struct Condition {
        bool negated;
        char value;
        bool operator==(const Condition&) const = default;
    };

    [[nodiscard]] bool Passes(int number) const {
        for (size_t field = 0; field < filter.size(); ++field) {
            bool earlierTerms = false;
            bool term = true;
            for (const Condition& condition : filter[field]) {
                const bool holds =
                    (records.at(number)[field] == condition.value) != condition.negated;
                const bool startsTerm = !condition.negated && &condition != &filter[field].front();
                earlierTerms |= startsTerm && term;
                term = holds && (startsTerm || term);
            }
            if (!earlierTerms && !term)
                return false;
        }
        return true;
    }

    [[nodiscard]] std::vector<int> Selected(bool filtered = true) const {
        std::vector<int> numbers;
        for (const auto& [number, record] : records) {
            if (!filtered || Passes(number))
                numbers.push_back(number);
        }
        std::ranges::stable_sort(numbers, {}, [&](int number) {
            std::string keys;
            for (const int field : order)
                keys += records.at(number)[field];
            return keys;
        });
        return numbers;
    }

    [[nodiscard]] int Position() const {
        const std::vector<int> numbers = Selected();
        const auto found = std::ranges::find(numbers, current);
        return found == numbers.end() ? -1 : static_cast<int>(found - numbers.begin());
    }

    [[nodiscard]] int Find(int field, char value, bool filtered) const {
        for (const int number : Selected(filtered)) {
            if (records.at(number)[field] == value)
                return number;
        }
        return 0;
    }

    void DropHiddenCurrent() { current = current && Passes(current) ? current : 0; }

    std::map<int, Record> records;
    std::array<std::vector<Condition>, 3> filter;
    std::vector<int> order;
    int added = 0;
    /// 0 for none.
    int current = 0;
};

QString ToText(const Record& record) {
    return QString::asprintf("%c;%c;%c", record[0], record[1], record[2]);
}

class RandomRun : public Database {
protected:
    int Pick(size_t count) { return static_cast<int>(random() % count); }
    char PickValue(int field) { return static_cast<char>(field ? '0' + Pick(3) : 'a' + Pick(26)); }

    void WriteOne() {
        const Record record = {PickValue(0), PickValue(1), PickValue(2)};
        const auto kind = static_cast<WriteKind>(Pick(3));
        const int sameKey = model.Find(0, record[0], false);
        const int target = std::array{0, sameKey, model.current}[static_cast<int>(kind)];
        Result expected = RESULT_OK;
        if (kind == WriteKind::EditCurrent && !target)
            expected = RESULT_NO_CURRENT_RECORD;
        else if (sameKey && sameKey != target)
            expected = RESULT_NOT_UNIQUE;
        EXPECT_EQ(Write(ToText(record), kind), expected);
        model.current = 0;
        if (expected == RESULT_OK) {
            model.current = target ? target : ++model.added;
            model.records[model.current] = record;
            model.DropHiddenCurrent();
        }
    }

    void EditOneField() {
        if (!model.current)
            return;
        const char value = model.records[model.current][2] = PickValue(2);
        EXPECT_EQ(Write(u"-;-;"_s + QChar(value), WriteKind::EditCurrent), RESULT_OK);
        model.DropHiddenCurrent();
    }

    void DeleteOne() {
        EXPECT_EQ(db->DeleteRecord(kGoods), model.current ? RESULT_OK : RESULT_NO_CURRENT_RECORD);
        const int position = model.Position();
        model.records.erase(model.current);
        const std::vector<int> rest = model.Selected();
        model.current =
            position < 0 || rest.empty() ? 0 : rest[std::min<size_t>(position, rest.size() - 1)];
    }

    void ChangeSelected() {
        const bool deletes = Pick(3) == 0;
        const bool filtered = model.filter != Model().filter;
        EXPECT_EQ(deletes ? db->DeleteFiltered(kGoods) : db->SetFieldForFiltered(kGoods, 1, "1"),
                  RESULT_OK);
        for (const int number : model.Selected()) {
            if (!deletes)
                model.records[number][1] = '1';
            else if (filtered)
                model.records.erase(number);
        }
        if (deletes && filtered)
            model.current = 0;
    }

    void ChangeFilter() {
        const auto before = model.filter;
        const int field = Pick(3);
        std::vector<Model::Condition>& conditions = model.filter[field];
        if (const int choice = Pick(5); choice == 0) {
            model.filter = {};
            EXPECT_EQ(db->RemoveFilters(kGoods, true, requeried), RESULT_OK);
        } else if (choice == 1) {
            conditions.clear();
            (void)db->RemoveFieldFilter(kGoods, field, true, requeried);
        } else {
            const Model::Condition condition{field == 0 || Pick(3) == 0, PickValue(field)};
            if (std::ranges::find(conditions, condition) == conditions.end())
                conditions.push_back(condition);
            (void)Filter(field, condition.negated ? NotEqual : Equal, QString(condition.value));
        }
        EXPECT_EQ(requeried, model.filter != before);
        if (requeried)
            model.DropHiddenCurrent();
    }

    void ChangeOrder() {
        const int entry = Pick(5) + SORT_NONE;
        EXPECT_EQ(db->SetSortOrder(kGoods, entry), RESULT_OK);
        if (entry == SORT_NONE)
            model.order.clear();
        else if (std::ranges::count(model.order, std::max(entry, 0)) == 0)
            model.order.push_back(std::max(entry, 0));
        model.DropHiddenCurrent();
    }

    void FindOne() {
        const int field = Pick(3);
        const char value = PickValue(field);
        const bool filtered = Pick(2);
        model.current = model.Find(field, value, filtered);
        EXPECT_EQ(Find(field, {value}, filtered),
                  model.current ? RESULT_OK : RESULT_NO_MORE_RECORDS);
    }

    void Move() {
        const std::vector<int> numbers = model.Selected();
        const int last = static_cast<int>(numbers.size()) - 1;
        const int step = Pick(2) ? 2 : -1;
        const int from = model.Position() < 0 && step < 0 ? last + 1 : model.Position();
        int position = 0;
        EXPECT_EQ(db->MoveBy(kGoods, step, position),
                  last < 0 ? RESULT_DICTIONARY_EMPTY : RESULT_OK);
        if (last >= 0)
            model.current = numbers[std::clamp(from + step, 0, last)];
    }

    /// Often asks little, so that writes also meet a dictionary that knows only its count, or
    /// nothing.
    void Compare() {
        const std::vector<int> numbers = model.Selected();
        ASSERT_EQ(Current(),
                  model.current ? std::string{model.records[model.current][0]} : kNoCurrent);
        const int depth = Pick(3);
        SetOptimizeRecordCount(Pick(2));
        if (depth > 0) {
            ASSERT_EQ(db->GetRecordCount(kGoods), std::ssize(numbers));
        }
        if (depth > 1) {
            QStringList rows;
            for (const int number : numbers)
                rows += ToText(model.records[number]);
            ASSERT_EQ(Rows(), rows);
            ASSERT_EQ(Position(), model.Position());
        }
    }

    void Step() {
        switch (Pick(16)) {
        case 0: return DeleteOne();
        case 1: return ChangeFilter();
        case 2: return ChangeOrder();
        case 3: return Move();
        case 4:
        case 5: return FindOne();
        case 6: return EditOneField();
        case 7: return Pick(8) == 0 ? ChangeSelected() : DeleteOne();
        default: return WriteOne();
        }
    }

    std::mt19937 random{20240229};
    Model model;
};

TEST_F(RandomRun, DictionaryAgreesWithAPlainModel) {
    ASSERT_EQ(
        Open({Table(kGoods, {Field(Text, 1, DICT_FIELD_KEY), Field(Integer, 1, DICT_FIELD_SORTED),
                             Field(Real, 0, DICT_FIELD_SORTED)})}),
        RESULT_OK);
    db->BeginTransaction(); // only to spare the disk
    for (int step = 0; step < 10'000 && !HasFailure(); ++step) {
        SCOPED_TRACE(step);
        Step();
        Compare();
    }
}

TEST(RowList, AgreesWithAVectorWhileBlocksSplitAndEmpty) {
    std::mt19937 random(7);
    CRowList list;
    std::vector<RowId> model;
    const auto expectEqual = [&] {
        ASSERT_EQ(list.Size(), std::ssize(model));
        for (int position = 0; position < list.Size(); ++position)
            ASSERT_EQ(list.At(position), model[position]) << position;
    };
    for (RowId row = 0; row < 12'000; ++row) {
        const size_t position = row % 3 ? random() % (model.size() + 1) : model.size();
        list.Insert(static_cast<int>(position), row);
        model.insert(model.begin() + position, row);
    }
    while (!model.empty()) {
        if (model.size() % 1000 == 0)
            expectEqual();
        list.Erase(static_cast<int>(model.size() / 3));
        model.erase(model.begin() + model.size() / 3);
    }
    expectEqual();
}

} // namespace
} // namespace ks::test
