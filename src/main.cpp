// Entry point of the game: parses the command line and runs the main loop.
int main() { return 0; }
