#STEP
a = 1 ! note
b = 2
! whole line
x \\ note
y
c = 3!
#EOF
