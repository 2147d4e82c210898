namespace app { int options_placeholder = 0; }
