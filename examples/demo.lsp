;;; The demo: the module's load banner and its calculation functions, called
;;; the way the sheet-metal toolbox calls them.

(nb_ads_cp)

(defun show (label value)
  (princ (strcat "\n" label ": "))
  (prin1 value)
  (princ))

;; (x, y) turned about the origin: a quarter turn takes (1, 0) to (0, 1).
(show "x of (1 0) turned by pi/2" (nb_ads_xpolar 1 0 (/ pi 2)))
(show "y of (1 0) turned by pi/2" (nb_ads_ypolar 1 0 (/ pi 2)))
(show "(2 3) turned by 30 degrees"
      (list (nb_ads_xpolar 2 3 (/ pi 6)) (nb_ads_ypolar 2 3 (/ pi 6))))

;; Unit vectors, from a 3D point or from a list of three numbers.
(show "unit vector of (3.0 0.0 4.0)" (nb_ads_dr (list 3.0 0.0 4.0)))
(show "unit vector of (0 2 0)" (nb_ads_dr (list 0 2 0)))
(show "unit vector of a 2D point" (nb_ads_dr (list 3.0 4.0)))

;; Walking round a bolt circle of radius 40 in six steps.
(setq i 0)
(princ "\nBolt circle, radius 40:")
(repeat 6
  (princ (strcat "\n  " (rtos (nb_ads_xpolar 40 0 (* i (/ pi 3))) 2 3)
                 ", " (rtos (nb_ads_ypolar 40 0 (* i (/ pi 3))) 2 3)))
  (setq i (1+ i)))
(princ "\n")
(princ)
