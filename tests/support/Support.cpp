// Shared test support; fixtures live in the headers beside this file.
