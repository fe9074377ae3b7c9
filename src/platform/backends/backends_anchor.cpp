// Keeps the backends library non-empty on builds without a window.
