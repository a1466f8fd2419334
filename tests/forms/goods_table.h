#pragma once

#include "base/code_pages.h"
#include "data/db/locked_database.h"
#include "forms/model/component.h"
#include "platform/files.h"
#include "platform/literals.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace ks::test {

inline constexpr int kGoodsDictionary = 1;

/// Records of code "c0", name "Товар 0" and quantity 0, counting up, in the terminal folder.
inline std::unique_ptr<CDictDatabase> MakeGoods(int count, QStringView folder = u"\\KSDB") {
    const auto require = [](Result result) {
        if (result != RESULT_OK)
            throw std::runtime_error("the database answered " + std::to_string(result));
    };
    const CDictTableDesc goods{u"Товары"_s,
                               kGoodsDictionary,
                               {{DictFieldType::Text, u"Код"_s, 20},
                                {DictFieldType::Text, u"Имя"_s, 40},
                                {DictFieldType::Integer, u"Количество"_s, 4, DICT_FIELD_KEY}}};
    auto database = std::make_unique<CLockedDatabase>();
    require(platform::CreateFolders(folder));
    require(database->Open({}, folder, {{goods}}));
    database->BeginTransaction();
    const std::string name = WideToAnsi(u"Товар ");
    for (int record = 0; record < count; ++record) {
        const std::string number = std::to_string(record);
        require(database->SetFieldText(kGoodsDictionary, 0, "c" + number));
        require(database->SetFieldText(kGoodsDictionary, 1, name + number));
        require(database->SetFieldText(kGoodsDictionary, 2, number));
        require(database->WriteRecord(kGoodsDictionary, WriteKind::Add));
    }
    require(database->CommitTransaction());
    return database;
}

/// White columns 50, 60 and 70 wide in one line; rows and the header come out 20 high.
inline void BindToGoods(ComponentProperties& table, const QString& quantityFormat = {}) {
    table.dictionary = kGoodsDictionary;
    int field = 0;
    for (const QString& title : {u"Код"_s, u"Имя"_s, u"Кол-во"_s}) {
        const bool isQuantity = field == 2;
        table.tableModel.AddColumn({.title = title,
                                    .field = field,
                                    .format = isQuantity ? quantityFormat : QString(),
                                    .placement = PLACEMENT_SAME_LINE,
                                    .width = 50 + 10 * field,
                                    .bodyHeight = 21,
                                    .headerHeight = 21,
                                    .alignment = isQuantity ? DT_VCENTER | DT_RIGHT : DT_VCENTER,
                                    .bodyBackColor = kWhite,
                                    .headerBackColor = Rgb(224, 224, 224)});
        ++field;
    }
}

} // namespace ks::test
