#pragma once

#include "tools/builder.h"

/// A stock count: each scan of known goods adds one piece to their line.
namespace ks::example {

/// Lines of "barcode;name;" in Windows-1251, loaded while the dictionary of goods is empty.
inline constexpr char kGoodsFile[] = "\\Exchange\\goods.txt";
/// The export: lines of "barcode;name;quantity;".
inline constexpr char kCountFile[] = "\\Exchange\\count.txt";
/// Scanning this code exports the count, as the menu's button does.
inline constexpr char kExportBarcode[] = "EXPORT";

enum Dictionary { kGoods = 1, kCounted };
/// Of both dictionaries; only the counted lines have a quantity.
enum DictionaryField { kBarcode, kName, kQuantity };

enum Form { kMenuForm = 1, kCountForm };

enum ComponentId {
    // The menu.
    kCountButton = 1,
    kExportButton,
    kRestartButton,
    kExitButton,
    kGoodsTotal,
    kLineTotal,
    kPieceTotal,

    // The counting form.
    kCodeEdit,
    kLineTable,
    kMenuButton,
    kQuantityButton,
    kDeleteButton,
    kCardName,
    kCardBarcode,
    kCardQuantity,
    kAlert,
    kNotice,
    kLineBarcode,
    kLineName,
    kLineQuantity,

    /// From here on: what no action list refers to.
    kFirstDecoration = 100,
};

[[nodiscard]] builder::CConfigBuilder MakeStockCount();

} // namespace ks::example
