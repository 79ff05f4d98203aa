#pragma once
// Type names of the widgets, scroll areas and lists, compared by identity
// like every type name of the toolkit.

namespace Duv {

inline constexpr char kUITextAreaTypeName[] = "UITextArea";
inline constexpr char kUITextButtonTypeName[] = "UITextButton";
inline constexpr char kUIInputBoxTypeName[] = "UIInputBox";
inline constexpr char kUICheckBoxTypeName[] = "UICheckBox";
inline constexpr char kUIComboBoxTypeName[] = "UIComboBox";
inline constexpr char kUIDropdownTypeName[] = "UIDropdown";
inline constexpr char kUINumberSelectTypeName[] = "UINumberSelect";
inline constexpr char kUIWindowTypeName[] = "UIWindow";
inline constexpr char kUIDialogTypeName[] = "UIDialog";
inline constexpr char kUIConfirmDialogTypeName[] = "UIConfirmDialog";
inline constexpr char kUIWindowSceneTypeName[] = "UIWindowScene";
inline constexpr char kUIScrollAreaTypeName[] = "UIScrollArea";
inline constexpr char kUIScrollListTypeName[] = "UIScrollList";
inline constexpr char kScrollAreaTypeName[] = "ScrollArea";
inline constexpr char kScrollItemTypeName[] = "ScrollItem";
inline constexpr char kLogAreaTypeName[] = "LogArea";

}  // namespace Duv
