#pragma once
// The dimming mask behind a dialog: shown and absorbing clicks (None), shown and closing
// the dialog on a click (Open), or not made at all (Close).

enum class DialogMaskSytle { None = 0, Open = 1, Close = 2 };
