a
b \\ c