#include "example/stock_count.h"

#include <string_view>

namespace ks::example {
namespace {

using namespace builder;

enum Variable { kScanned = 1, kNumber, kAnswer };
enum Picture { kBarcodePicture = 1 };

constexpr uint32_t kNavy = Color(0x000080);
constexpr uint32_t kWhite = Color(0xFFFFFF);
constexpr uint32_t kInk = Color(0x141828);
constexpr uint32_t kGrey = Color(0x667088);
constexpr uint32_t kPaper = Color(0xEAEFF8);
constexpr uint32_t kRule = Color(0xD5DCEA);
constexpr uint32_t kPale = Color(0xB8C4F0);
constexpr uint32_t kGreen = Color(0x14783C);
constexpr uint32_t kRed = Color(0xC02828);

constexpr int kScreenWidth = 240;
constexpr int kMargin = 8;
constexpr int kWidth = kScreenWidth - 2 * kMargin;
constexpr int kCaptionHeight = 24;

constexpr int kBarcodeLength = 20;
constexpr int kNameLength = 40;
constexpr int kEditSoftKeyboardOff = 2;

Font Plain(int pixels, uint32_t color = kInk) {
    return {.height = -pixels, .color = color};
}

Font Bold(int pixels, uint32_t color = kInk) {
    return {.height = -pixels, .bold = true, .color = color};
}

std::string BarcodePicture() {
    constexpr std::string_view kBars = "##.#..###.#.##...#.###..#.##.#..##";
    constexpr int kBarWidth = 2;
    constexpr int kHeight = 36;
    return Bitmap(kBarWidth * kBars.size(), kHeight, [&](int x, int y) {
        if (y / 2 == kHeight / 4)
            return Color(0xFF5046);
        return kBars[x / kBarWidth] == '#' ? kWhite : kNavy;
    });
}

class CStockCount {
public:
    CConfigBuilder Build() && {
        m_config.Version(1);
        m_config.Variable(kScanned, "Штрихкод");
        m_config.Variable(kNumber, "Число");
        m_config.Variable(kAnswer, "Ответ");
        m_config.Picture(kBarcodePicture, BarcodePicture());
        Dictionary(kGoods, "Товары");
        Dictionary(kCounted, "Пересчёт").Unsigned("Количество");

        AddMenu();
        AddCountForm();
        return std::move(m_config);
    }

private:
    CDictionaryBuilder& Dictionary(int id, const std::string& name) {
        CDictionaryBuilder& dictionary = m_config.Dictionary(id, name);
        return dictionary.Text("Штрихкод", kBarcodeLength).Key().Text("Название", kNameLength);
    }

    CComponentBuilder& Label(CFormBuilder& form, const std::string& text = {}) {
        return form.Label(m_nextDecoration++, text);
    }

    static Action Copy(const Operand& target, const Operand& value) {
        return {"СтрокаКопировать", target, value};
    }

    static Action Export() {
        return {"СправочникВыгрузить", kCounted, kCountFile, ";", None(), None(), "Да"};
    }

    static Action Ask(const char* caption, const char* question) {
        return {"СообщениеРасширенное", caption, question, "Нет;Да", "Подтверждение", 0, kAnswer};
    }

    static Action IfAnsweredYes() { return {"Если", "==", "Целые числа", Var(kAnswer), 1}; }

    // The menu

    void AddMenu() {
        CFormBuilder& menu = m_config.Form(kMenuForm).Name("Меню");
        menu.Background(kPaper).CaptionHeight(0).ScanAnywhere().Focus(kCountButton);
        Label(menu).At(0, 0, kScreenWidth, 76).Background(kNavy);
        menu.Picture(m_nextDecoration++, kBarcodePicture).At(14, 20, 68, 36);
        Label(menu, "Пересчёт").At(94, 16, 140, 28).TextFont(Bold(22, kWhite));
        Label(menu, "остатки на складе").At(95, 43, 140, 16).TextFont(Plain(12, kPale));

        AddTotal(menu, 0, kGoodsTotal, "товаров");
        AddTotal(menu, 1, kLineTotal, "позиций");
        AddTotal(menu, 2, kPieceTotal, "штук");
        const Actions totals = {
            {"КоличествоСтрок", kGoods, Component(kGoodsTotal)},
            {"КоличествоСтрок", kCounted, Component(kLineTotal)},
            {"СуммаСтолбца", Field(kCounted, kQuantity), Component(kPieceTotal)},
        };
        const Action showTotals = Call(m_config.Procedure("ПоказатьИтоги", {}, totals));
        AddMenuButtons(menu, showTotals);

        menu.On("ПриОткрытии", {
                                   {"КоличествоСтрок", kGoods, Var(kNumber)},
                                   {"Если", "==", "Целые числа", Var(kNumber), 0},
                                   {"СправочникЗагрузить", kGoods, kGoodsFile, ";"},
                                   {"КонецЕсли"},
                                   showTotals,
                               });
        // A scan at the menu starts the count, and is counted.
        menu.On("ПриСканировании", {
                                       Copy(Var(kScanned), SystemVar("СосканированноеЗначение")),
                                       {"ФормаОткрыть", kCountForm},
                                   });
    }

    void AddTotal(CFormBuilder& menu, int column, int id, const std::string& caption) {
        constexpr int kTileWidth = 72;
        const int left = kMargin + column * (kTileWidth + 4);
        Label(menu).At(left, 84, kTileWidth, 52).Background(kWhite);
        menu.Label(id, "").At(left, 91, kTileWidth, 22).TextFont(Bold(17, kNavy)).Centered();
        Label(menu, caption).At(left, 114, kTileWidth, 16).TextFont(Plain(11, kGrey)).Centered();
    }

    static void AddMenuButtons(CFormBuilder& menu, const Action& showTotals) {
        const auto button = [&](int id, const char* caption, int top) -> CComponentBuilder& {
            return menu.Button(id, caption)
                .At(kMargin, top, kWidth, 34)
                .Background(kWhite)
                .TextFont(Plain(14));
        };
        button(kCountButton, "Считать товары", 146)
            .At(kMargin, 146, kWidth, 46)
            .Background(kGreen)
            .TextFont(Bold(16, kWhite))
            .On("ПриНажатии", {{"ФормаОткрыть", kCountForm}});
        button(kExportButton, "Выгрузить в файл", 198)
            .On("ПриНажатии",
                {
                    Export(),
                    {"СообщениеРасширенное", "Выгрузка",
                     std::string("Пересчёт записан в ") + kCountFile, "ОК", "Информация"},
                });
        button(kRestartButton, "Начать заново", 238)
            .On("ПриНажатии", {
                                  Ask("Новый пересчёт", "Удалить все подсчитанные позиции?"),
                                  IfAnsweredYes(),
                                  {"ЗаписьУдалитьВсе", kCounted},
                                  showTotals,
                                  {"КонецЕсли"},
                              });
        button(kExitButton, "Выход", 278).On("ПриНажатии", {{"ПереходСистемноеМеню"}});
    }

    // The counting form

    void AddCountForm() {
        CFormBuilder& form = m_config.Form(kCountForm, "Пересчёт");
        form.Background(kPaper).CaptionHeight(kCaptionHeight).CaptionFont(Bold(14, kWhite));
        form.ScanAnywhere().Focus(kCodeEdit);

        // Record commands take their values from the components that are bound to the fields.
        form.Edit(kLineBarcode).Bind(kCounted, kBarcode).Hidden().TabIndex(-1);
        form.Edit(kLineName).Bind(kCounted, kName).Hidden().TabIndex(-1);
        form.Edit(kLineQuantity).Bind(kCounted, kQuantity).Hidden().TabIndex(-1);

        const Action showLine = AddCard(form);
        AddCodeEdit(form, showLine);
        AddTable(form).On("ПриИзменении", {showLine});
        AddLineButtons(form, showLine);

        const Action takeScan =
            Call(m_config.Procedure("ПринятьШтрихкод", {},
                                    {
                                        {"Если", "==", "Строки", Var(kScanned), kExportBarcode},
                                        Export(),
                                        {"КомпонентСкрыть", kNotice, "Видим"},
                                        Copy(Component(kCodeEdit), ""),
                                        {"Иначе"},
                                        {"Если", "!=", "Строки", Var(kScanned), ""},
                                        Copy(Component(kCodeEdit), Var(kScanned)),
                                        {"ЗаписьНайти", kCodeEdit},
                                        {"КонецЕсли"},
                                        {"КонецЕсли"},
                                        Copy(Var(kScanned), ""),
                                    }));
        form.On("ПриОткрытии", {{"ЗаписьПоследняя", kCounted}, showLine, takeScan});
        form.On("ПриСканировании", {Copy(Var(kScanned), SystemVar("СосканированноеЗначение")),
                                    takeScan,
                                    {"СобытиеОбработано"}});
    }

    /// The card shows the current line. Returns the call that brings it up to date.
    Action AddCard(CFormBuilder& form) {
        constexpr int kTop = 62;
        constexpr int kHeight = 54;
        Label(form).At(kMargin, kTop, kWidth, kHeight).Background(kWhite);
        Label(form).At(kMargin, kTop, 4, kHeight).Background(kGreen);
        form.Label(kCardName, "").At(18, kTop + 4, 150, 32).TextFont(Bold(13)).Multiline();
        form.Label(kCardBarcode, "").At(18, kTop + 37, 150, 14).TextFont(Plain(11, kGrey));
        form.Label(kCardQuantity, "")
            .At(166, kTop + 11, 60, 32)
            .TextFont(Bold(26, kGreen))
            .RightAligned();

        // Banners over the card, not message boxes: the next scan must not wait for a tap.
        // Their texts start with an empty line, which centres them.
        const auto banner = [&](int id, const char* text, uint32_t color) {
            form.Label(id, text)
                .At(kMargin, kTop, kWidth, kHeight)
                .Background(color)
                .TextFont(Bold(14, kWhite))
                .Multiline()
                .Centered()
                .Hidden();
        };
        banner(kAlert, "", kRed);
        banner(kNotice, "\nПересчёт выгружен", kGreen);

        return Call(m_config.Procedure(
            "ПоказатьПозицию", {},
            {
                Copy(Component(kCardName), Component(kLineName)),
                Copy(Component(kCardBarcode), Component(kLineBarcode)),
                Copy(Component(kCardQuantity), Component(kLineQuantity)),
                {"Если", "==", "Строки", Component(kLineBarcode), ""},
                Copy(Component(kCardName), "Сканируйте товар или наберите его код"),
                {"КонецЕсли"},
                {"КомпонентСкрыть", kAlert, "Скрыт"},
                {"КомпонентСкрыть", kNotice, "Скрыт"},
            }));
    }

    void AddCodeEdit(CFormBuilder& form, const Action& showLine) {
        Label(form, "Штрихкод").At(kMargin, 36, 64, 16).TextFont(Plain(12, kGrey));
        CComponentBuilder& code = form.Edit(kCodeEdit).At(74, 31, 158, 24).TextFont(Plain(14));
        code.Bind(kGoods, kBarcode).KeyboardMode(kEditSoftKeyboardOff);
        code.On("ПриПоискеУспешном",
                {
                    Copy(Component(kLineBarcode), Component(kCodeEdit)),
                    Copy(Component(kLineName), Field(kGoods, kName)),
                    // Stays 0 unless the search finds a line.
                    Copy(Component(kLineQuantity), 0),
                    {"ЗаписьНайти", kLineBarcode},
                    {"Вычислить", Component(kLineQuantity), "+", Component(kLineQuantity), 1},
                    {"ЗаписьДобавитьИлиРедактировать", kCounted},
                    Copy(Component(kCodeEdit), ""),
                    showLine,
                });
        code.On("ПриПоискеНеудачном",
                {
                    {"Вычислить", Component(kAlert), "||", "\nНет товара: ", Component(kCodeEdit)},
                    {"КомпонентСкрыть", kNotice, "Скрыт"},
                    {"КомпонентСкрыть", kAlert, "Видим"},
                    Copy(Component(kCodeEdit), ""),
                    {"Звук", "Ошибка!"},
                });
    }

    static CComponentBuilder& AddTable(CFormBuilder& form) {
        // Centred in the row: the vertical centring of a cell holds only for a single line.
        constexpr uint32_t kLeft = 0x24;
        constexpr uint32_t kRight = 0x26;
        const auto column = [](const char* title, int field, int width, uint32_t alignment) {
            return Column{.title = title,
                          .field = field,
                          .width = width,
                          .alignment = alignment,
                          .rowHeight = 23,
                          .rightBorder = false,
                          .borderColor = kRule,
                          .headerColor = kRule,
                          .rowFont = field == kQuantity ? Bold(13) : Plain(13),
                          .headerFont = Bold(11, kNavy)};
        };
        return form
            .Table(kLineTable, kCounted,
                   {column("Товар", kName, 162, kLeft), column("Кол-во", kQuantity, 46, kRight)})
            .At(kMargin, 122, kWidth, 154);
    }

    static void AddLineButtons(CFormBuilder& form, const Action& showLine) {
        const auto button = [&](int id, int column, const char* caption, uint32_t color,
                                const Actions& actions) {
            form.Button(id, caption)
                .At(kMargin + column * 76, 282, 72, 30)
                .Background(kWhite)
                .TextFont(Plain(13, color))
                .On("ПриНажатии", actions);
        };
        const Action ifLineIsChosen{"Если", "!=", "Строки", Component(kLineBarcode), ""};
        const Action backToCode{"ФокусУстановить", kCodeEdit};
        button(kMenuButton, 0, "Меню", kInk, {{"ФормаОткрыть", kMenuForm}});
        button(kQuantityButton, 1, "Кол-во", kInk,
               {
                   ifLineIsChosen,
                   {"ПоказатьКалькулятор", Field(kCounted, kQuantity), Field(kCounted, kQuantity)},
                   {"ФормаОбновить", kCounted},
                   showLine,
                   {"КонецЕсли"},
                   backToCode,
               });
        button(kDeleteButton, 2, "Удалить", kRed,
               {
                   ifLineIsChosen,
                   Ask("Удаление", "Удалить эту позицию?"),
                   IfAnsweredYes(),
                   {"ЗаписьУдалить", kCounted},
                   showLine,
                   {"КонецЕсли"},
                   {"КонецЕсли"},
                   backToCode,
               });
    }

    CConfigBuilder m_config;
    int m_nextDecoration = kFirstDecoration;
};

} // namespace

CConfigBuilder MakeStockCount() {
    return CStockCount().Build();
}

} // namespace ks::example
