// Keeps the shell library non-empty while its folder fills up.
namespace sudsrun { int shellLibraryMarker = 0; }
