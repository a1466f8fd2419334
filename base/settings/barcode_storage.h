#pragma once

#include "base/settings/barcode_template.h"
#include "base/settings/ini_file.h"

/// The section "AdvBarcode" of the settings file.
namespace ks {

/// The default template when the section holds none.
CBarcodeTemplateList LoadBarcodeTemplates(const CIniFile& ini);

void SaveBarcodeTemplates(const CBarcodeTemplateList& templates, CIniFile& ini);

} // namespace ks
