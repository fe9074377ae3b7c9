/*
 * Declares the entry point that parses arguments and runs the game.
 */
#pragma once
int RunTreadfire(int argc, char** argv);
