#pragma once

#include "data/db/dict_structure.h"

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

/// Which column of a cash-register file fills which field of a dictionary.
namespace ks {

/// The columns of a line of goods.
enum NevkoGoodsColumn {
    GOODS_CODE = 0,
    GOODS_BARCODES = 1,
    GOODS_NAME = 2,
    GOODS_PRICE = 4,
    GOODS_QUANTITY = 5,
    GOODS_FACTOR = 13,
    GOODS_PARENT_CODE = 15,
    GOODS_IS_WARE = 16,
    GOODS_MARK = 25,
    GOODS_COLUMN_COUNT = 33,
};

/// The columns of a line of barcodes.
enum NevkoBarcodeColumn {
    BARCODE_TEXT = 0,
    BARCODE_WARE_ID = 1,
    BARCODE_FACTOR = 3,
    BARCODE_COLUMN_COUNT = 4,
};

enum NevkoMappingKind { NEVKO_MAPPING_GOODS, NEVKO_MAPPING_BARCODES };

struct NevkoFieldMapping {
    /// Belongs to the database; never null.
    const CDictTableDesc* table = nullptr;
    /// For each field of the table; empty when the field is not loaded.
    std::vector<std::optional<int>> fieldColumns;

    /// Of several fields that take the column, the last.
    [[nodiscard]] std::optional<int> FindMappedField(int column) const;
};

/// Item k of a text such as "Code;;Name" names the column of field k. Items beyond the fields must
/// be valid names but load nothing. A failure leaves its translated reason in `message`.
/// `table` is null for an unknown dictionary.
[[nodiscard]] std::optional<NevkoFieldMapping> ParseMapping(NevkoMappingKind kind,
                                                            const CDictTableDesc* table,
                                                            std::string_view text,
                                                            QString& message);

} // namespace ks
