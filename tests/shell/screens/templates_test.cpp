#include "shell/screens/templates/barcode_templates_dialog.h"
#include "shell/screens/templates/template_edit_dialog.h"
#include "shell/screens/templates/template_element_dialog.h"
#include "tests/shell/screens/settings_fixture.h"

namespace ks::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using List = CBarcodeTemplatesDialog;
using Editor = CTemplateEditDialog;
using Element = CTemplateElementDialog;

class TemplateScreens : public SettingsFixture {
protected:
    void OpenListOf(std::initializer_list<int> codes) {
        settings.barcodeTemplates.items.clear();
        for (const int code : codes)
            settings.barcodeTemplates.items.emplace_back(CBarcodeTemplate::Default()).code = code;
        Open({"Шаблоны ШК"});
    }

    void EditFirstTemplate() {
        Open({"Шаблоны ШК"});
        Press(Qt::Key_Down);
        Press(Qt::Key_Return);
    }

    /// The complaint that "ОК" brings, and the control that it leaves the focus on.
    void ExpectRefusal(const QString& text, int focus) {
        Follow({"ОК"});
        EXPECT_EQ(Answer(), text);
        EXPECT_EQ(Focused(), focus);
    }
};

TEST_F(TemplateScreens, ListIsReorderedAndThinnedByKeys) {
    OpenListOf({1, 2, 4});
    Follow({"Редактировать", "Удалить", "U", "D"});
    Choose(List::kListId, 0);
    for (const Qt::Key key :
         {Qt::Key_Left, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left})
        Press(key);
    EXPECT_THAT(Items(List::kListId), ElementsAre("2|Default", "1|Default", "4|Default"));

    Press(Qt::Key_Delete);
    EXPECT_EQ(Answer("Нет"), "Удалить шаблон?");
    Press(Qt::Key_Backspace);
    Answer("Да");
    EXPECT_THAT(Items(List::kListId), ElementsAre("2|Default", "4|Default"));
    EXPECT_EQ(Live().barcodeTemplates.items.back().code, 4);
}

TEST_F(TemplateScreens, NewTemplateReachesTheListOnlyWithoutFaults) {
    OpenListOf({1, 2, 4});
    Follow({"Добавить"});
    EXPECT_EQ(Text(Editor::kCodeId), "3");
    Fill(Editor::kCodeId, "4");
    ExpectRefusal("Шаблон с указанным кодом уже существует", Editor::kCodeId);
    Type("7");
    Fill(Editor::kNameId, " Весы ");
    Fill(Editor::kPrefixBegId, "20");
    ExpectRefusal("Только оба значения диапазона могут быть пустыми", Editor::kPrefixEndId);
    Type("29");
    ExpectRefusal("Шаблон не может быть пустым", IDOK);

    Choose(Editor::kTypeId, 1);
    Press(Qt::Key_Return);
    EXPECT_EQ(Dialog()->GetCaption(), "[Артикул]");
    EXPECT_FALSE(Control(Element::kZerosNumId).isEnabled());
    Choose(Element::kLeaderZerosId, 2);
    Fill(Element::kZerosNumId, "8");
    Fill(Element::kLengthId, "256");
    ExpectRefusal("Элемент шаблона должен иметь длину от 1 до 255 символов", Element::kLengthId);
    Type("6");
    Follow({"ОК"});
    EXPECT_THAT(Items(Editor::kTypeId),
                ElementsAre("Цена", "Сумма", "Количество", "Параметр", "Не использовать"));
    Press(Qt::Key_Return);
    Fill(Element::kMultId, "0.01");
    Follow({"Ноль, как отсутствие поля", "ОК", "ОК"});

    EXPECT_EQ(Items(List::kListId).back(), "7|Весы");
    const CBarcodeTemplate& added = Live().barcodeTemplates.items.back();
    const BarcodeParseResult parsed = added.Parse(u"2512347", false);
    EXPECT_EQ(parsed.GetText(BarcodeElementType::Mark), "00251234");
    EXPECT_EQ(parsed.GetText(BarcodeElementType::Price), "0.07");
    EXPECT_EQ(added.GetElements().back().zeroAsEmpty, 1);
}

TEST_F(TemplateScreens, LongerElementMovesThoseAfterIt) {
    EditFirstTemplate();
    Choose(Editor::kElementsId, 1);
    Screenshot("settings-template");
    Press(Qt::Key_Return);
    Fill(Element::kLengthId, "6");
    Follow({"ОК"});
    EXPECT_EQ(Text(Editor::kLengthId), "14");
    Follow({"ОК", "ОК", "ОК"});
    EXPECT_THAT(SavedText(), HasSubstr("01:QuantityStart[3] = 8\r"));
}

TEST_F(TemplateScreens, ElementsAreMovedAndRemovedInACopy) {
    EditFirstTemplate();
    Choose(Editor::kElementsId, 1);
    Press(Qt::Key_Right);
    EXPECT_EQ(Text(Editor::kMaskId), "НН_МММММ_ККККК_Н");
    Press(Qt::Key_Delete);
    EXPECT_EQ(Text(Editor::kMaskId), "НН_МММММ_Н");
    EXPECT_EQ(Text(Editor::kTypeId), "Код");
    Follow({"Отмена"});
    EXPECT_EQ(Live().barcodeTemplates, CBarcodeTemplateList());
}

TEST_F(TemplateScreens, UntouchedMultiplierKeepsItsHiddenDecimals) {
    CBarcodeTemplate& stored = settings.barcodeTemplates.items.front();
    CBarcodeTemplateElement quantity = stored.GetElements()[2];
    quantity.mult = 0.0001;
    stored.ReplaceElement(2, quantity);
    EditFirstTemplate();
    Choose(Editor::kElementsId, 2);
    Follow({"E"});
    EXPECT_EQ(Text(Element::kMultId), "0.000");
    Follow({"ОК", "ОК", "ОК", "ОК"});
    EXPECT_THAT(SavedText(), HasSubstr("01:QuantityMult[3] = 0.000100"));
}

} // namespace
} // namespace ks::test
