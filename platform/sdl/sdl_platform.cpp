// Placeholder until the SDL backend lands.
namespace engine { int sdl_backend_placeholder = 0; }
