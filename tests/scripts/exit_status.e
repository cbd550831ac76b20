disp('bye'); exit(4); disp('not reached')
