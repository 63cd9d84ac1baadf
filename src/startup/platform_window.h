// Window details that only some platforms have.
#pragma once

// Removes the window's system menu (and with it the close button) where the
// platform has one; does nothing elsewhere.
void RemoveWindowSystemMenu();
